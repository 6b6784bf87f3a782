pragma Singleton
import QtQuick 2.15

// The kernel's two settings trees, for every page. The main window assigns
// both once, when it is complete; the kernel keeps the objects for its whole
// life and refills them in place, so pages may hold on to them.
//
// The properties hold a PdmSettings and an OkiroSettings. They are typed as
// QtObject because a singleton of the module cannot import the module it
// belongs to (the engine loads a module's singletons with every import of
// it, which would make this file depend on itself).
Item {
    visible: false

    property QtObject pdm: null
    property QtObject dash: null
}
