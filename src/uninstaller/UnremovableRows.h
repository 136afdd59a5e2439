#pragma once

#include <QMutex>
#include <QString>

#include "uninstaller/SubAppFileObj.h"

// The rows a removal could not take away, newest first, kept in the user
// defaults under the engine's key so they are shown again after a restart.
// Rows whose file has gone since are dropped.
class UnremovableRows
{
public:
    // Restores the rows persisted under the key whose file is still there.
    explicit UnremovableRows(const QString &key);
    UnremovableRows(const UnremovableRows &) = delete;
    UnremovableRows &operator=(const UnremovableRows &) = delete;

    SubAppFileObjList rows() const;
    // Drops rows whose file is gone and persists the rest.
    void update();
    // Adds the row in front unless its path is listed, and persists.
    void record(const SubAppFileObjPtr &row);

private:
    void persist(const SubAppFileObjList &rows);

    const QString m_key;
    mutable QMutex m_lock;
    SubAppFileObjList m_rows;
};
