#pragma once
// The file chooser's second folder column: the current folder's sub-folders, none current;
// empty at a drive root, whose folders the first column shows.

#include "qtui/ui/models/DirModel.h"

class DirModelSecondary : public DirModel {
    Q_OBJECT

public:
    using DirModel::DirModel;

public slots:
    void updateModel(QDir dir) override;
};
