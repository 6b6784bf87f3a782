import QtQuick 2.15

// A document that cannot be made: the property's type does not exist.
Item {
    property NoSuchType broken: null
}
