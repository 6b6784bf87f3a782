.pragma library
.import QtPositioning 6.0 as Positioning

// What the next position source stand-in starts with (shared by the whole
// file): the methods it supports and its error state. A test sets them with
// begin() before it opens what creates the source.

var methods = Positioning.PositionSource.SatellitePositioningMethods
var error = Positioning.PositionSource.NoError

function begin(startMethods, startError) {
    methods = startMethods
    error = startError === undefined ? Positioning.PositionSource.NoError : startError
}
