#pragma once
// The second folder column: the current folder's children, none current; empty at the drive
// root, whose folders the first column shows.

#include "qtui/ui/models/PathModel.h"

class PathModelSecondary : public PathModel {
    Q_OBJECT

public:
    using PathModel::PathModel;

    void updateModel(const PathBrowser& browser) override;
};
