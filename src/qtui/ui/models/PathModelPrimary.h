#pragma once
// The first folder column: at the drive root the root's folders, none current; elsewhere the
// current folder among its siblings, marked current.

#include "qtui/ui/models/PathModel.h"

class PathModelPrimary : public PathModel {
    Q_OBJECT

public:
    using PathModel::PathModel;

    void updateModel(const PathBrowser& browser) override;
};
