// The editing of an ordered list of up to 16 conditions of the module, each
// joined to the one before it by OR ("Или", bit clear) or AND ("И", bit
// set), as the output page and the global function page show it: one row per
// condition, then an add row. The functions act on the list's owner (an
// output or a global function, with functionsOrder, functionsCount and
// operatorsBetweenFunctions) and on the view and model of its rows.
//
// Imported without ".pragma library" on purpose: the condition editor is
// made in the importing page's context, where the window's names resolve.

.import QtQml 2.15 as QtQml
.import OKIRO 1.0 as Okiro

var maxConditions = 16

// An id that names one of the module's functions (an image or a file may
// hold any byte).
function isFunctionId(id) {
    return id >= 0 && id < Okiro.MyDefines.max_PDM_FUNCTIONS_COUNT
}

// A row's place is its own index, never looked up by its function id (an id
// may stand twice), and only a place that holds a condition; none while a
// removal has not yet reached the model.
function place(row, count, removalPending) {
    if (removalPending || row.isAddNewButton)
        return -1
    return row.listBtnIndex < count ? row.listBtnIndex : -1
}

// Bit k - 1 joins condition k to the one before; false where there is no
// such join.
function setOperator(owner, k, isAnd) {
    if (!owner || k < 1 || k >= owner.functionsCount)
        return false
    var bit = 1 << (k - 1)
    var operators = owner.operatorsBetweenFunctions
    owner.operatorsBetweenFunctions = isAnd ? operators | bit : operators & ~bit
    return true
}

// The condition editor on `parent` with its creation properties, or null.
function openEditor(url, parent, props) {
    var component = Qt.createComponent(url)
    if (component.status !== QtQml.Component.Ready) {
        console.warn("cannot open the condition editor: " + component.errorString())
        return null
    }
    return component.createObject(parent, props)
}

// The editor saved. A new condition, which the editor linked as the last
// one, is joined to the one before it by AND and gets its row before the add
// row; an edited one is worded anew.
function saved(owner, view, model, editedRowIndex, countBefore, scrollAnimation) {
    var addRowIndex = model.count - 1
    if (editedRowIndex !== addRowIndex) {
        var edited = view.itemAtIndex(editedRowIndex)
        if (edited)
            edited.updateRowContent()
        return
    }
    if (!owner || owner.functionsCount !== countBefore + 1)
        return
    var newId = owner.functionsOrder[owner.functionsCount - 1]
    if (addRowIndex >= 1)
        owner.operatorsBetweenFunctions = owner.operatorsBetweenFunctions | (1 << (addRowIndex - 1))
    model.insert(addRowIndex, { isAddNewButton: false, thisFunctionID: newId })
    Qt.callLater(function () { scrollToEnd(view, scrollAnimation) })
}

// Brings the add row into view with the list's scroll animation.
function scrollToEnd(view, animation) {
    var from = view.contentY
    view.positionViewAtEnd()
    var to = view.contentY
    if (to === from)
        return
    view.contentY = from
    animation.to = to
    animation.restart()
}
