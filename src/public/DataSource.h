#pragma once

#include <QtGlobal>

// The sort choice of one result list: a key and a direction. Each list
// controller owns its own DataSource (hold it in a std::shared_ptr) and makes
// it the current one on SettingModel just before it sorts, so the item
// comparators always read the choice of the list being sorted.
//
// Direction 0 ("Ascending") puts the larger size, the name nearer A, the
// checked item, the older date and the risky cookie first; 1 reverses each.
// Main thread only.
class DataSource
{
public:
    enum Key : qint64 { Size = 0, Name = 1, Selection = 2, Date = 3, RiskyCookie = 4 };
    enum Direction : qint64 { Ascending = 0, Descending = 1 };

    DataSource() = default;
    DataSource(qint64 type, qint64 asc)
        : m_type(type)
        , m_asc(asc)
    { }

    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }
    qint64 asc() const { return m_asc; }
    void setAsc(qint64 asc) { m_asc = asc; }

private:
    qint64 m_type = Size;
    qint64 m_asc = Ascending;
};
