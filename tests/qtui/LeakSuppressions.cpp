// Qt's font database keeps fontconfig's configuration for the life of the process, and the
// leak checker reports it at exit; nothing of ours is hidden by this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
