.pragma library

// Texts from a device or a file (names, messages, file names) may hold
// anything, markup included. Shown inside rich text they go through
// escape(), so that they show literally and never load a picture or follow
// a link.
function escape(text) {
    if (text === undefined || text === null)
        return ""
    return String(text).replace(/&/g, "&amp;")
                       .replace(/</g, "&lt;")
                       .replace(/>/g, "&gt;")
                       .replace(/"/g, "&quot;")
                       .replace(/'/g, "&#39;")
}
