import QtQuick 2.15

// The renderer draws with a shader program for each kind of item and state:
// merged with its neighbours or on its own, clipped or not, and for text the
// size class of the texture its font face keeps its glyphs in. A program is
// built the first time its kind shows, and on a software OpenGL driver that
// takes some tens of milliseconds; the main screens need few of them, the
// settings pages many, so the first page a user opens would wait for them.
// Once the window has shown its first frame, this draws a small sample of
// each for a few frames, at almost no opacity and under what lies above it,
// then goes; the programs stay with the window. The software renderer builds
// none, and there nothing is drawn.
Item {
    id: warmUp
    objectName: "shaderWarmUp"

    // Whether the window's renderer builds shader programs, known once it
    // has drawn its first frame.
    property bool buildsPrograms: GraphicsInfo.api !== GraphicsInfo.Software
                                  && GraphicsInfo.api !== GraphicsInfo.Unknown
    // The font faces the pages write in, as { family, bold, italic }; an
    // empty family is the program's font. Each face keeps its glyphs in a
    // texture of its own, which widens as glyphs come, and a texture whose
    // width is a power of two is read by other programs; the pages' texts
    // would widen some to 2048. The samples write enough letters to widen
    // each past that at once.
    property var faces: [{ family: "" }, { family: "", bold: true }]

    property bool shown: false
    property int framesWithSamples: 0
    property bool done: false

    width: samples.width
    height: samples.height
    opacity: 0.01
    enabled: false

    // Comes from the render thread, queued: the frames reported first after
    // the samples were made may have been made before them, so they stay for
    // three frames.
    Connections {
        target: warmUp.Window.window
        enabled: !warmUp.done
        function onFrameSwapped() {
            if (!warmUp.shown) {
                warmUp.shown = warmUp.buildsPrograms
                warmUp.done = !warmUp.shown
                return
            }
            warmUp.framesWithSamples += 1
            if (warmUp.framesWithSamples < 3)
                warmUp.Window.window.update()
            else
                warmUp.done = true
        }
    }

    Loader {
        id: samples
        objectName: "shaderWarmUpSamples"
        active: warmUp.shown && !warmUp.done
        // A scale other than 1 keeps a sample out of the merged batches.
        sourceComponent: Column {
            Repeater {
                model: 2
                Column {
                    clip: index === 1
                    Repeater {
                        model: warmUp.faces
                        Column {
                            id: faceSamples
                            readonly property var face: modelData
                            Repeater {
                                model: [1, 1.01]
                                Text {
                                    scale: modelData
                                    // The glyphs are kept at one size whatever the size written.
                                    font.pixelSize: 1
                                    text: "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                    font.family: faceSamples.face.family || Qt.application.font.family
                                    font.bold: !!faceSamples.face.bold
                                    font.italic: !!faceSamples.face.italic
                                }
                            }
                        }
                    }
                    Rectangle {
                        scale: 1.01
                        width: 8
                        height: 8
                        radius: 3
                        border.width: 1
                        border.color: "white"
                        color: "gray"
                    }
                }
            }
        }
    }
}
