#pragma once

// What an alias list pane tells the results page.
class AliasDetailFileDelegate
{
public:
    virtual ~AliasDetailFileDelegate() = default;
    // The checks of the category changed.
    virtual void updateModueSize(int category) { (void)category; }
    // An entry was re-pointed and moved to the valid list.
    virtual void fixWithUpdate() { }
};
