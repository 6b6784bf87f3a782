.pragma library

// The rule of a text field whose text is stored in a fixed number of bytes
// of UTF-8 (a name field of a settings record; MyTextField's
// `maximumBytes`): an edit keeps of what it adds only as much as the bytes
// still hold, in whole characters, so that the field never shows more than
// is stored. A character is what the user takes for one: the two halves of
// a pair of UTF-16 code units stay together, and so do a letter and the
// marks that combine with it, an emoji and its selector, skin tone or the
// emoji joined to it, and the two letters of a flag.

function isHighSurrogate(unit) {
    return unit >= 0xD800 && unit <= 0xDBFF
}

function isLowSurrogate(unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF
}

// The code point at `i` of `text` and the code units it takes (a lone half
// of a pair is a code point of its own).
function codePointAt(text, i) {
    var unit = text.charCodeAt(i)
    if (isHighSurrogate(unit) && i + 1 < text.length) {
        var next = text.charCodeAt(i + 1)
        if (isLowSurrogate(next))
            return { code: 0x10000 + (unit - 0xD800) * 0x400 + (next - 0xDC00), units: 2 }
    }
    return { code: unit, units: 1 }
}

// A lone half of a pair is written as the three-byte replacement character.
function utf8Length(text) {
    var bytes = 0
    for (var i = 0; i < text.length;) {
        var point = codePointAt(text, i)
        bytes += point.code < 0x80 ? 1 : point.code < 0x800 ? 2 : point.code < 0x10000 ? 3 : 4
        i += point.units
    }
    return bytes
}

// Code points that belong to the character before them: combining marks
// (the general blocks and the Cyrillic ones), the zero-width joiner and
// non-joiner, variation selectors, emoji skin tones and tag characters.
var extendingRanges = [
    [0x0300, 0x036F], [0x0483, 0x0489], [0x1AB0, 0x1AFF], [0x1DC0, 0x1DFF],
    [0x200C, 0x200D], [0x20D0, 0x20FF], [0xFE00, 0xFE0F], [0xFE20, 0xFE2F],
    [0x1F3FB, 0x1F3FF], [0xE0020, 0xE007F], [0xE0100, 0xE01EF]
]
var zeroWidthJoiner = 0x200D

function extendsCharacter(code) {
    for (var r = 0; r < extendingRanges.length; ++r) {
        if (code >= extendingRanges[r][0] && code <= extendingRanges[r][1])
            return true
    }
    return false
}

function isRegionalIndicator(code) {
    return code >= 0x1F1E6 && code <= 0x1F1FF
}

// Where the character that starts at `i` of `text` ends.
function characterEnd(text, i) {
    var first = codePointAt(text, i)
    var end = i + first.units
    if (isRegionalIndicator(first.code) && end < text.length && isRegionalIndicator(codePointAt(text, end).code))
        end += 2
    while (end < text.length) {
        var next = codePointAt(text, end)
        if (!extendsCharacter(next.code))
            break
        end += next.units
        // What a joiner joins belongs to the character too.
        if (next.code === zeroWidthJoiner && end < text.length)
            end += codePointAt(text, end).units
    }
    return end
}

// The longest start of `text`, in whole characters, of at most `room` bytes.
function fittingStart(text, room) {
    var end = 0
    var bytes = 0
    while (end < text.length) {
        var next = characterEnd(text, end)
        var size = utf8Length(text.substring(end, next))
        if (bytes + size > room)
            break
        bytes += size
        end = next
    }
    return text.substring(0, end)
}

// `text` without the halves of pairs that lost their other half (a limit
// counted in code units can cut a pair in two).
function withoutLoneSurrogates(text) {
    var kept = ""
    for (var i = 0; i < text.length;) {
        var point = codePointAt(text, i)
        if (point.units === 2 || !(isHighSurrogate(point.code) || isLowSurrogate(point.code)))
            kept += text.substr(i, point.units)
        i += point.units
    }
    return kept
}

// `edited` is `before` after one edit of the user's (a part typed, pasted or
// composed in, in place of a selection or not, or a part deleted), with the
// cursor at `cursor`. When `edited` holds more than `maxBytes` bytes of
// UTF-8, or a half of a pair, what the edit added is kept only as far as it
// fits, in whole characters: the result is { text, cursor }, the cursor
// after the last character kept; null when `edited` may stand.
function fitEdit(before, edited, cursor, maxBytes) {
    // The edit put edited[head, addedEnd) in place of the part of `before`
    // between the same start and end. What it added ends at the cursor when
    // the texts allow it, so that a letter typed into "aa" at its start is
    // taken for the one added there.
    var tail = edited.length - cursor
    if (tail < 0 || tail > before.length || edited.substring(cursor) !== before.substring(before.length - tail)) {
        tail = 0
        while (tail < before.length && tail < edited.length
               && before.charCodeAt(before.length - 1 - tail) === edited.charCodeAt(edited.length - 1 - tail))
            ++tail
    }
    var addedEnd = edited.length - tail
    var head = 0
    while (head < Math.min(before.length - tail, addedEnd) && before.charCodeAt(head) === edited.charCodeAt(head))
        ++head
    // Neither end of the part added lies inside a pair.
    if (head > 0 && isHighSurrogate(edited.charCodeAt(head - 1)) && isLowSurrogate(edited.charCodeAt(head)))
        --head
    if (addedEnd > 0 && addedEnd < edited.length && isHighSurrogate(edited.charCodeAt(addedEnd - 1))
            && isLowSurrogate(edited.charCodeAt(addedEnd)))
        ++addedEnd
    var added = edited.substring(head, addedEnd)
    var whole = withoutLoneSurrogates(added)
    if (whole === added && utf8Length(edited) <= maxBytes)
        return null
    var start = edited.substring(0, head)
    var end = edited.substring(addedEnd)
    var kept = fittingStart(whole, Math.max(0, maxBytes - utf8Length(start) - utf8Length(end)))
    var text = start + kept + end
    // What was there before may be too long alone (a text the program set):
    // once edited, it keeps what the bytes hold.
    if (utf8Length(text) > maxBytes)
        text = fittingStart(text, maxBytes)
    return { text: text, cursor: Math.min(text.length, start.length + kept.length) }
}
