#pragma once
// The file chooser's first folder column: the current folder among its siblings, marked
// current; at a drive root the root's folders, none current (at the root of "C:", the working
// folder, those are the program's own folders).

#include "qtui/ui/models/DirModel.h"

class DirModelPrimary : public DirModel {
    Q_OBJECT

public:
    using DirModel::DirModel;

public slots:
    void updateModel(QDir dir) override;
};
