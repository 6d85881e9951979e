// The tiny sequencer behind the music themes: notes written as text, rendered by instrument
// voices into a loop buffer. The themes themselves are declared in sound_synth.h
// (`synthesizeThemes`); this header is what the tests and the themes share.
#pragma once

#include <cstddef>  // Required for: size_t
#include <string>   // Required for: std::string
#include <vector>   // Required for: std::vector

namespace lily::content::music {

struct Note {
    double beat = 0.0;   // start, in beats from the top of the loop
    double beats = 1.0;  // how long the note is held
    int midi = 60;       // MIDI note number (60 = C4)
    float velocity = 1.0f;
};

// Parses a line of notes, one after the other from `startBeat`: "G4:1 A4:.5 r:.5 B4+D5:2".
// A token is a note (letter, optional '#' or 'b', octave 0..8), several joined by '+' for a
// chord, or 'r' for a rest, then ':' and a length in beats, then optionally '@' and a
// velocity. '|' marks a bar for the reader and is skipped. A token it cannot read is logged
// and skipped, and `ok` (when given) is set false.
std::vector<Note> parseNotes(const std::string& text, double startBeat = 0.0, bool* ok = nullptr);

// Parses a drum line of steps: 'x' a full hit, 'o' a soft one, '.' nothing, '|' and spaces
// skipped; every hit plays `midi` for one step.
std::vector<Note> parseSteps(const std::string& pattern, double stepBeats, int midi,
                             double startBeat = 0.0);

// MIDI note of a name such as "C4", "F#3" or "Bb1"; -1 when it is not a note.
int noteNumber(const std::string& name);

}  // namespace lily::content::music
