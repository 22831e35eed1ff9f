// What 2CPU, the station's emergency robot, has to say.
#include "screens/briefing/tip_table.h"

// DrawIntro measures the second entry and spaces all four lines by its height. The views point to
// string literals, which last as long as the program.
const TipLines IntroLines = {"Restore main power", "and colors.", "This area is on",
                             "emergency power."};

// The empty first entry puts tip n at index n. A new tip needs TipCount raised with it: one entry
// too many does not compile, while one too few leaves a blank tip at the end.
const std::array<TipLines, TipCount + 1> TipTable = {{
    {},
    {"Clear the 12 squares", "one at a time.", "Decipher the code.", "Press the right key."},
    {"The correct key is", "the first letter", "on the top row.", ""},
    {"Top row is coded.", "I need your help.", "Decipher the code.", "Restore power."},
    {"I am 2CPU.", "I manage emergencies.", "Very important task!", "Ormel needs me."},
    {"I have limited", "capabilities.", "I am emergency bot.", "I can't crack code."},
    {"Emergency system:", "Intel 80286", "640 kB RAM", "5 MB HDD"},
    {"Monitor: VGA", "Graphics: CGI ", "640x480 pixels", "4 color mode"},
    {"Navigate with", "keyboard.", "ESC-key takes", "you back."},
    {"Sometimes", "the Any-key", "can help.", ""},
    {"You are human.", "Do human thinking.", "Crack the code.", "Help me out."},
    {"Ormel station", "needs power.", "Please restore", "main power."},
}};
