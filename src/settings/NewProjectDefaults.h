#pragma once
// What a project holds when it has no file yet, where that differs from what its settings
// objects start with, so that a fresh machine records a usable take at the first press: every
// encoder of every channel and every still grab records to the working folder's drive "C:",
// the input records the first sound it offers besides "off", and a proxy encoder records the
// first of its codecs that has a proxy quality, at the first such quality, so it is smaller
// than its master. An encoder that offers no codec for the input starts switched off, so the
// channel still loads. Each value goes through its setter: what is not offered is left as it was.

class ProjectSettings;

void applyNewProjectDefaults(ProjectSettings& project);
