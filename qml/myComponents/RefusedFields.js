.pragma library

// The number fields of a page that hold its save, apply and OK back: a field
// whose text is refused (typed past its bounds, emptied, or a value the page
// cannot store) or whose value lies outside bounds that moved under it
// (another control changed them) would otherwise be stored as something the
// user never saw.

// Whether `item` is a number field of the controls library.
function isNumberField(item) {
    return item.isRefused !== undefined && item.checkedOnSave !== undefined && typeof item.rangeText === "function"
}

// The first refused field under `root` that its page checks, in the order
// the items are declared; null when there is none.
function firstRefused(root) {
    if (root === null || root === undefined)
        return null
    if (isNumberField(root) && root.checkedOnSave && root.isRefused)
        return root
    var children = root.children
    for (var i = 0; i < children.length; ++i) {
        var found = firstRefused(children[i])
        if (found !== null)
            return found
    }
    return null
}

// For a field that never takes 0 (a multiplier, a divider): why 0 is refused.
function nonZero(value) {
    return value === 0 ? "не может быть 0" : ""
}

// The name the message gives `field`: its caption as the page shows it, on
// one line, without the step number before it ("2.Множитель") or the colon,
// equals sign or arrow after it ("Коеффициент:", "a = ", "Standart ID ->").
// Empty when the page gives the field no caption.
function fieldName(field) {
    var label = field.fieldLabel !== undefined ? String(field.fieldLabel) : ""
    return label.replace(/\s+/g, " ").trim().replace(/^\d+\.\s*/, "").replace(/\s*(?:->|[:=])$/, "")
}

// Why the page refuses `field`'s text although it lies within the bounds,
// "" when it does not.
function pageReason(field) {
    return typeof field.refusalReason === "function" ? field.refusalReason() : ""
}

// Why `field` is refused: a reason of its page, or its range.
function reasonText(field) {
    var reason = pageReason(field)
    return reason !== "" ? reason : "вне диапазона " + field.rangeText()
}

function messageTitle(field) {
    return pageReason(field) !== "" ? "Значение не принято" : "Значение вне диапазона"
}

// What the user is told about `field`: its name on the page, why it is
// refused, and what becomes of it. A typed text gives way to the stored
// value when the message is closed; a stored value outside bounds that moved
// stays until the user mends it.
function messageText(field) {
    var name = fieldName(field)
    var named = name !== "" ? "Значение «" + name + "»" : "Значение"
    var after = field.showsOwnValue
            ? "Исправьте его: до тех пор настройки не сохраняются и не отправляются."
            : "Настройки не сохранены и не отправлены; поле снова покажет сохранённое значение."
    return named + " " + reasonText(field) + ".\n" + after
}
