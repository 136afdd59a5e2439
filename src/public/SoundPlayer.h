#pragma once

// The interface-sound hooks. Screens call them at fixed moments; every hook
// is silent and returns at once, whatever the sound setting says.
class SoundPlayer
{
public:
    static SoundPlayer &player();

    // A clean has finished.
    void playRemoveSound() { }
    // A small button was pressed.
    void playLittleButtonSound() { }
    // Scan, clean and the other main buttons.
    void playClikSelectSound() { }
    // The tool list's selection changed.
    void playLeftSelectSound() { }
    // A module list's selection changed.
    void playListSelectSound() { }

private:
    SoundPlayer() = default;
};
