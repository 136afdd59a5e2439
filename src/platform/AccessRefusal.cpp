/*
 * Tells permission failures from other errno values; the caller passes the number.
 */
#include "platform/AccessRefusal.h"

#include <cerrno>

bool AccessRefusal::is(int error)
{
    return error == EACCES || error == EPERM;
}
