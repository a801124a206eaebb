#include "edit/keypad.h"

// Labels are what the key shows; `token` is the name neuzeichen knows. "abs" and "int"
// insert "| |" and "[ ]", "RM" inserts the memory token "M".
const Keydef keypad[4][9] = {
    // 0 "<Standard>"
    {{"^", "^", K_TOKEN},
     {"+", "+", K_TOKEN},
     {"int", "[ ]", K_FUNCTION},
     {"*", "*", K_TOKEN},
     {"x", "x", K_TOKEN},
     {"/", "/", K_TOKEN},
     {"abs", "| |", K_FUNCTION},
     {"-", "-", K_TOKEN},
     {"mod", "mod", K_TOKEN}},
    // 1 "<Winkels>" / "<Angles>": the trigonometric keys, all in radians
    {{"sin", "sin", K_FUNCTION},
     {"cos", "cos", K_FUNCTION},
     {"tan", "tan", K_FUNCTION},
     {"cot", "cot", K_FUNCTION},
     {"x", "x", K_TOKEN},
     {"act", "act", K_FUNCTION},
     {"asi", "asi", K_FUNCTION},
     {"aco", "aco", K_FUNCTION},
     {"ata", "ata", K_FUNCTION}},
    // 2 "<Extended>"
    {{"ln", "ln", K_FUNCTION},
     {"log", "log", K_FUNCTION},
     {"e", "e", K_TOKEN},
     {"sqr", "sqr", K_FUNCTION},
     {"x", "x", K_TOKEN},
     {"rnd", "rnd", K_FUNCTION},
     {"pi", "pi", K_TOKEN},
     {"sgn", "sgn", K_FUNCTION},
     {"n!", "n!", K_FUNCTION}},
    // 3 "<Navigator>"
    {{"M+", nullptr, K_MPLUS},
     {"Anf", nullptr, K_ANF},
     {"A2M", nullptr, K_A2M},
     {"<-", nullptr, K_LEFT},
     {"x", "x", K_TOKEN},
     {"->", nullptr, K_RIGHT},
     {"RM", "M", K_TOKEN},
     {"End", nullptr, K_END},
     {"Ans", "Ans", K_TOKEN}},
};

const Placedtext pagetitle[4] = {
    {"<Standard>", 232, "<Standard>", 232, 147},
    {"<Winkels>", 236, "<Angles>", 240, 147},
    {"<Extended>", 232, "<Extended>", 232, 147},
    {"<Navigator>", 229, "<Navigator>", 229, 147},
};

const Placedtext numbertitle = {"Editieren", 232, "Edit", 256, 147};

// Y, A, B, X.
const Placedtext captions[2][4] = {
    {{"L-R", 260, "L-R", 260, 169},
     {"<--", 230, "<--", 230, 194},
     {"ok", 293, "ok", 293, 194},
     {"XXX", 260, "XXX", 260, 215}},
    {{"-", 268, "-", 268, 169},
     {",", 238, ",", 238, 194},
     {"ok", 293, "ok", 293, 194},
     {"XXX", 260, "XXX", 260, 215}},
};
