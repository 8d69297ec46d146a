.pragma library

// The burn-in element the burn-in page shows, shared by every instance of the page.
var chosen = 0
