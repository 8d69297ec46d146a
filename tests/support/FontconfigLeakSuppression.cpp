// Qt's font database keeps fontconfig's configuration for the life of the process, and the
// leak checker reports it at exit; nothing of ours is hidden by this. Linked into the suites
// that show text: the window's, its playlist page's and deck control's thumbnails.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
