import QtQuick 2.15
import OKIRO 1.0

// Where a value lies in an eight-byte CAN frame, drawn as a few of its bytes
// around the value (five by default), most significant bit first, in three
// rows:
//   row1Lbls  (repeater1, 8 labels a byte)  the frame's bit numbers, 8 × firstShownByte + the cell's position;
//   row2Lbls  (repeater2, 8 cells `bitBckgnd` a byte)  the bits: "#88D0F0" where the value's mask selects
//             the bit, "white" elsewhere in the value's bytes, "lightGray" outside them; only the
//             blue cells carry a number: the bit's number in the value (7..0 in the low byte,
//             15..8 in the high byte);
//   row3Lbls  (repeater3, a label `byteLbl` a byte)  the frame's byte numbers (`currentByte`).
// `shadow1` and `shadow2` fade the left and right ends while the frame goes on
// beyond them.
//
// Set by the user (every part of the picture follows each change at once):
//   byteOffset  the frame byte of the value, or of its low byte for a 16-bit value (0..7);
//   is16Bit     the value has a high byte;
//   isSwapped   the high byte comes first (byte offset − 1) instead of after the low one (offset + 1);
//   mask        the value's bit mask: bits 0..7 over the low byte, 8..15 over the high byte;
//   bytesShown  how many bytes the picture shows (5, or 3 for a one-byte value);
//   byteRowScale  the height of the byte-number row in cells (1.15).
// Read: showStartOfPacket (the bytes shown start at byte 0), showEndOfPacket (they end at byte 7),
// firstShownByte. The value's byte stands in the middle column while the frame allows it. The
// width is the user's; the height follows (2 + byteRowScale cells, a cell being the width over
// the number of cells). It is drawn on the pages' background "#F4F5F7", which the shadows fade
// into.
Item {
    id: picture

    property int byteOffset: 0
    property bool is16Bit: false
    property bool isSwapped: false
    property int mask: 0xFF
    property int bytesShown: 5
    property real byteRowScale: 1.15

    readonly property int frameBytes: 8
    // The value's byte stays in the middle column while the frame allows it.
    readonly property int firstShownByte: Math.max(0, Math.min(frameBytes - bytesShown,
                                                               byteOffset - Math.floor(bytesShown / 2)))
    readonly property bool showStartOfPacket: firstShownByte === 0
    readonly property bool showEndOfPacket: firstShownByte === frameBytes - bytesShown
    readonly property real cellSize: width / (8 * bytesShown)

    height: cellSize * (1 + 1 + byteRowScale)

    // The figures take half a cell, but no smaller than the window's
    // smallest text while two of them fit a cell's width.
    readonly property int figureSize: Math.min(Math.floor(0.75 * cellSize), AppStyle.readableSize(cellSize / 2))
    readonly property int byteFigureSize: Math.min(Math.floor(0.75 * cellSize * byteRowScale),
                                                   AppStyle.readableSize(cellSize * byteRowScale / 2))

    // ---- the cells, by index 0..39 ----

    // The column (0..4) of cell `i`.
    function getPos(i) {
        return Math.floor(i / 8)
    }
    // The frame byte shown in the column of cell `i`.
    function byteOf(i) {
        return firstShownByte + getPos(i)
    }
    // Cell `i` shows bit 7 − (its place in the column) of its byte.
    function bitOf(i) {
        return 7 - i % 8
    }
    function getLowByte(i) {
        return byteOf(i) === byteOffset
    }
    function getLowBit(i) {
        return getLowByte(i) && ((mask & 0xFF) >> bitOf(i) & 1) === 1
    }
    function getHighByteNormal(i) {
        return byteOf(i) === byteOffset + 1
    }
    function getHighBitNormal(i) {
        return getHighByteNormal(i) && ((mask >> 8) >> bitOf(i) & 1) === 1
    }
    function getHighByteSwaped(i) {
        return byteOf(i) === byteOffset - 1
    }
    function getHighBitSwaped(i) {
        return getHighByteSwaped(i) && ((mask >> 8) >> bitOf(i) & 1) === 1
    }
    function getIsCurrentByte(i) {
        if (getLowByte(i))
            return true
        if (!is16Bit)
            return false
        return isSwapped ? getHighByteSwaped(i) : getHighByteNormal(i)
    }
    function getIsCurrentBit(i) {
        if (getLowByte(i))
            return getLowBit(i)
        if (!is16Bit)
            return false
        return isSwapped ? getHighBitSwaped(i) : getHighBitNormal(i)
    }
    // The number of the value's bit in cell `i`, empty where the mask does
    // not select it.
    function getBitIndexText(i, isCurrentBit) {
        if (!isCurrentBit)
            return ""
        var high = isSwapped ? getHighByteSwaped(i) : getHighByteNormal(i)
        return String(bitOf(i) + (is16Bit && high ? 8 : 0))
    }

    Column {
        anchors.fill: parent

        Row {
            id: row1Lbls
            objectName: "row1Lbls"
            width: parent.width
            height: picture.cellSize

            Repeater {
                id: repeater1
                objectName: "repeater1"
                model: 8 * repeater3.model
                Text {
                    width: picture.cellSize
                    height: width
                    objectName: "bitNumber"
                    text: picture.firstShownByte * 8 + index
                    color: "black"
                    font.pixelSize: picture.figureSize
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Row {
            id: row2Lbls
            objectName: "row2Lbls"
            width: parent.width
            height: picture.cellSize

            Repeater {
                id: repeater2
                objectName: "repeater2"
                model: 8 * repeater3.model
                Rectangle {
                    objectName: "bitBckgnd"

                    readonly property bool isCurrentByte: picture.getIsCurrentByte(index)
                    readonly property bool isCurrentBit: isCurrentByte && picture.getIsCurrentBit(index)
                    readonly property string text: bitLabel.text

                    width: picture.cellSize
                    height: width
                    color: isCurrentBit ? "#88D0F0" : isCurrentByte ? "white" : "lightGray"
                    border.width: 1
                    border.color: "black"

                    Text {
                        id: bitLabel
                        anchors.fill: parent
                        objectName: "bitLabel"
                        text: picture.getBitIndexText(index, parent.isCurrentBit)
                        color: "black"
                        font.pixelSize: picture.figureSize
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }

                    // The border of two bytes reaches down between their numbers.
                    Rectangle {
                        visible: index > 0 && index % 8 === 0
                        x: -width / 2
                        y: parent.height
                        width: 1
                        height: parent.height / 2
                        color: "black"
                    }
                }
            }
        }

        Row {
            id: row3Lbls
            objectName: "row3Lbls"
            width: parent.width
            height: picture.cellSize * picture.byteRowScale

            Repeater {
                id: repeater3
                objectName: "repeater3"
                model: picture.bytesShown
                Text {
                    objectName: "byteLbl"

                    readonly property int currentByte: picture.firstShownByte + index

                    width: row3Lbls.width / repeater3.count
                    height: row3Lbls.height
                    text: currentByte
                    color: "black"
                    font.pixelSize: picture.byteFigureSize
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    // The frame goes on beyond the left or the right end.
    Image {
        id: shadow1
        objectName: "shadow1"
        anchors.left: parent.left
        width: 200 * AppStyle.pixelScale
        height: picture.height
        // Drawn at the size shown, so that the outer edge stays opaque.
        sourceSize: Qt.size(width, height)
        source: "qrc:/OKIRO/images/gradients/F4F5F7_transparent.svg"
        rotation: 180
        opacity: picture.showStartOfPacket ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 500 } }
    }
    Image {
        id: shadow2
        objectName: "shadow2"
        anchors.right: parent.right
        width: 200 * AppStyle.pixelScale
        height: picture.height
        sourceSize: Qt.size(width, height)
        source: "qrc:/OKIRO/images/gradients/F4F5F7_transparent.svg"
        opacity: picture.showEndOfPacket ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 500 } }
    }
}
