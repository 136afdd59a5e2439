#pragma once

#include <QString>

// What a mail link of Moravel's own shows where no mail program answers it.
//
//     NoMailAlert::expectAddressShown("feedback menu, ja");
//
// waits for the alert on screen and fails the running test unless it says, in
// the interface language, that no mail program is set up, with the support
// address to write to, selectable to copy; then answers it.
namespace NoMailAlert {

void expectAddressShown(const QString &where);

} // namespace NoMailAlert
