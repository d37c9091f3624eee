// Which datagrams of one command word a fake unit loses, for lost-datagram tests.
#pragma once

struct CFakeDropRule
{
    // The first dropFirst datagrams of the word are lost.
    unsigned dropFirst = 0;
    // Afterwards (and among them) every dropEvery-th one is lost; 0 loses none.
    unsigned dropEvery = 0;
    // false: the request is lost (the unit neither sees nor answers it);
    // true: the unit handles the request but its reply is lost.
    bool replyOnly = false;
    // Datagrams of the word seen since the rule was set; kept by the unit.
    unsigned seen = 0;

    // Counts one more datagram and tells whether it is lost.
    bool CountAndTest()
    {
        ++seen;
        return seen <= dropFirst || (dropEvery != 0 && seen % dropEvery == 0);
    }
};
