#pragma once

// What a category's file list tells the category list page. Every call-back
// is optional.
class SystemDetailFileDelegate
{
public:
    virtual ~SystemDetailFileDelegate() = default;
    // Check states of the category's items changed.
    virtual void updateModueSize(int module) { Q_UNUSED(module); }
    // An item of the category went onto the ignore list.
    virtual void updateWithIgnore(int module) { Q_UNUSED(module); }
};
