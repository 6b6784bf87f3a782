.pragma library

// The items opened over `item` (the window's content, or the test's stand-in
// window), oldest first: its own children, then the frames opened over it
// that lie on the window's pop-up layer (the program's messages), each in a
// host pop-up of its own, in the order the layer stacks them.
function over(item) {
    var found = []
    for (var i = 0; i < item.children.length; ++i)
        found.push(item.children[i])
    var root = item
    while (root.parent)
        root = root.parent
    for (var j = 0; j < root.children.length; ++j) {
        var layer = root.children[j]
        if (String(layer).indexOf("QQuickOverlay") !== 0)
            continue
        for (var k = 0; k < layer.children.length; ++k) {
            var popupItem = layer.children[k]
            for (var m = 0; m < popupItem.children.length; ++m) {
                var content = popupItem.children[m]
                for (var n = 0; n < content.children.length; ++n) {
                    if (content.children[n].openedOver === item)
                        found.push(content.children[n])
                }
            }
        }
    }
    return found
}
