.pragma library

// The take's format at a glance from the take model's roles: codec, resolution and rate,
// leaving out those that are empty.
function format(take) {
    return [take.codec, take.resolution, take.fps].filter(function (text) {
        return text !== ""
    }).join(" ")
}
