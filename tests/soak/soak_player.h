// One game of the soak, in this process: the real windows, started as the program starts
// them, fed a seeded stream of key presses, clicks, pointer moves and close requests, with
// the game's standing rules checked after every one of them.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <random>
#include <string>

#include "formkit/formkit.h"

class SoakPlayer {
 public:
  enum class Style {
    Random,    // any input, weighted toward the keys and places the game listens to
    Straight,  // the shortest way through: every riddle solved, ended at the finale
  };

  struct Settings {
    std::uint64_t seed = 1;    // this game's own seed
    long maxEvents = 3000;     // the game is ended here if it has not ended itself
    long firstEvent = 1;       // the number of this game's first event within the whole run
    Style style = Style::Random;
    bool verbose = false;      // print every event as it is sent
    std::string where;         // names the run and game in messages, e.g. "seed 42, game 3"
  };

  explicit SoakPlayer(Settings settings);

  // Starts the game (the four windows, in order), plays it until it ends, and reports.
  // Returns 0 when every check held, 3 when one failed (the failure is printed).
  int Play();

  long EventsSent() const { return step_; }
  bool EndedByTheGame() const { return endedByGame_; }
  bool ReachedTheFinale() const { return reachedFinale_; }
  const std::string& Failure() const { return failure_; }

 private:
  enum class Kind { Key, Click, Move, Close };

  void Tick();
  void Check(const std::string& when);
  void Fail(const std::string& when, const std::string& what);

  void SendRandom(formkit::Form* form);
  // Several keys at once, as a player who knows the way types them without waiting for the
  // screens: all in the window system's queue before the first is handled.
  void TypeAhead(formkit::Form* form);
  void SendStraight(formkit::Form* form);
  void PressKey(formkit::Form* form, Qt::Key key, std::uint16_t code, Qt::KeyboardModifiers modifiers);
  void Click(formkit::Form* form, QPoint at);
  void Move(formkit::Form* form, QPoint at);
  void RequestClose(formkit::Form* form);

  QPoint RandomPoint(formkit::Form* form, bool favourControls);
  std::uint64_t Below(std::uint64_t bound) { return rng_() % bound; }
  bool Chance(int percent) { return Below(100) < std::uint64_t(percent); }
  void ArmNextTick();
  void Note(const std::string& event);

  Settings settings_;
  std::mt19937_64 rng_;
  QObject context_;  // owns the pending tick, so none outlives the player
  long step_ = 0;
  std::string lastEvent_ = "none yet";
  std::string expectedCaption_;  // empty: not known after keys typed ahead
  std::string failure_;
  bool endedByGame_ = false;
  bool reachedFinale_ = false;
  bool limitReached_ = false;
  bool briefingTipShown_ = false;
  long ticksWaited_ = 0;  // ticks in a row with keys typed ahead still waiting
};

// Which game window this is, by name ("welcome", "briefing", "map", "puzzle").
std::string WindowName(const formkit::Form* form);
