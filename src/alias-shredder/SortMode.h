#pragma once

// Process-wide sort directions of the alias lists. Only
// AliasObj::compareWithName reads one (nameAscending).
class SortMode
{
public:
    static SortMode &shareSortMode();

    bool ascending() const { return m_ascending; }
    void setAscending(bool value) { m_ascending = value; }
    bool nameAscending() const { return m_nameAscending; }
    void setNameAscending(bool value) { m_nameAscending = value; }
    bool typeascending() const { return m_typeascending; }
    void setTypeascending(bool value) { m_typeascending = value; }

    // All three back to false.
    void reset();

private:
    bool m_ascending = false;
    bool m_nameAscending = false;
    bool m_typeascending = false;
};
