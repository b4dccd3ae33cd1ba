#pragma once
// What the test control server plays to every open text link by itself, as another
// console's traffic would reach it: reply blocks at a set pace, with drops and resets
// of the links at set points. Read from a JSON file for corvane-peer, or built in a test.
//   {"paceMs": 20, "rounds": 1, "steps": [
//      {"reply": "matrix information:\r\nEnc1 Rx1"},
//      {"reply": "vscene json string:\r\n", "file": "vscenes.json"},
//      {"drop": true}, {"reset": true}, {"awaitLink": true}]}
// "rounds" 0 plays the steps again and again until the replay is stopped.
#include <string>
#include <vector>

enum class ReplayAction {
    Reply,     // one reply block (text + CR LF CR LF) to every open link
    Drop,      // orderly close of every open link
    Reset,     // abort of every open link
    AwaitLink, // holds the plan until a link is open again (a client reconnecting)
};

struct ReplayStep {
    ReplayAction action = ReplayAction::Reply;
    std::string text;
};

struct ReplayPlan {
    // Throws std::runtime_error naming the file and the fault.
    static ReplayPlan Load(const std::string& path);

    // The pause after each step.
    int paceMs = 0;
    int rounds = 1;
    std::vector<ReplayStep> steps;
};
