.pragma library
.import QtPositioning 6.0 as Positioning

// The speed calibration's rules that need nothing but their arguments: when
// the position source can give the reference speed, and the speed it shows.

var Source = Positioning.PositionSource

// The dash is calibrated against the fixed speed unless the source offers
// satellite positioning.
function isSatelliteOrAll(methods) {
    return methods === Source.SatellitePositioningMethods || methods === Source.AllPositioningMethods
}

// The mode once the source is set up: its supported methods alone decide.
function gpsModeOnSetUp(methods) {
    return isSatelliteOrAll(methods)
}

// The mode after the source's error state changed: the measured speed is
// offered again only while the source reports no error, offers satellite
// positioning and runs on a phone or tablet.
function gpsModeAfterError(error, methods, mobile) {
    return error === Source.NoError && isSatelliteOrAll(methods) && mobile === true
}

// The ground speed of a position in whole km/h, halves upward; a position
// without a speed (or with none a car can have) gives 0, and so does every
// position in fixed mode.
function shownSpeed(metresPerSecond, gpsMode) {
    if (!gpsMode || typeof metresPerSecond !== "number" || !isFinite(metresPerSecond) || metresPerSecond < 0)
        return 0
    return Math.floor(metresPerSecond * 3.6 + 0.5)
}

// The words of the console lines.
function errorName(error) {
    switch (error) {
    case Source.AccessError: return "AccessError"
    case Source.ClosedError: return "ClosedError"
    case Source.NoError: return "NoError"
    case Source.UnknownSourceError: return "UnknownSourceError"
    default: return String(error)
    }
}

function methodsName(methods) {
    switch (methods) {
    case Source.SatellitePositioningMethods: return "Satellite"
    case Source.NoPositioningMethods: return "Not available"
    case Source.NonSatellitePositioningMethods: return "Non-satellite"
    case Source.AllPositioningMethods: return "All/multiple"
    default: return "source error"
    }
}
