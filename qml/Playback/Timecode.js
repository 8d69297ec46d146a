.pragma library

// The frame count of a timecode typed as "hh:mm:ss:ff" (";" before the frames is taken as ":")
// at `base` frames a second. Above 30 frames a second the typed frames count pairs of frames,
// as the page shows them. A drop-frame count at 30 or 60 leaves out the first two (four at 60)
// frames of every minute but each tenth. -1 when the text is no timecode of that base.
function framesOf(text, base, drop) {
    const fields = text.replace(";", ":").split(":")
    if (fields.length !== 4 || base <= 0)
        return -1
    const numbers = fields.map(function (field) { return /^[0-9]{1,2}$/.test(field) ? parseInt(field, 10) : -1 })
    const hours = numbers[0], minutes = numbers[1], seconds = numbers[2], frames = numbers[3]
    const perShownFrame = base > 30 ? 2 : 1
    if (hours < 0 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || frames < 0
            || frames * perShownFrame >= base)
        return -1
    const totalMinutes = hours * 60 + minutes
    const count = (totalMinutes * 60 + seconds) * base + frames * perShownFrame
    if (!drop || (base !== 30 && base !== 60))
        return count
    return count - (base / 15) * (totalMinutes - Math.floor(totalMinutes / 10))
}
