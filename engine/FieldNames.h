// The operator's names of what a backup or restore asks a unit and sends it: a value's field
// ("trigger flank"), a question ("a list's action count") and a step that changes the lists'
// shape ("adding a task").
#pragma once

#include <string>

// The field a set or query word gives or reads ("sactf" and "gactf": "trigger flank"); "sacad"
// gives a task's type. A word of no field: "value".
const char* FieldName(const std::string& word, bool many = false);
// What a query asks, by its word and whatever follows ("galco2": "a list's action count").
std::string QuestionName(const std::string& query);
// What a command that changes the lists' shape does ("sacad0 1 3": "adding a task"); other
// commands: "setting a value".
std::string StepName(const std::string& command);
