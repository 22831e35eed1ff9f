// How a held key's repeats are told from the player's presses on each platform.
#pragma once

namespace formkit {

class KeyQueue;

// Asks the X server, where there is one, to send a held key's repeats as presses without the
// releases it would put between them, so that a repeat is told from a key typed again at the
// same instant; and, on every platform, has the queue forget the keys held when the keyboard
// goes to another program. Call once the QApplication exists.
void TellRepeatsApart(KeyQueue& queue);

}  // namespace formkit
