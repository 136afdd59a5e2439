/*
 * Hands out one shared player, built on the first call.
 */
#include "public/SoundPlayer.h"

SoundPlayer &SoundPlayer::player()
{
    static SoundPlayer instance;
    return instance;
}
