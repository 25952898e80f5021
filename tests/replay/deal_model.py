#!/usr/bin/env python3
"""An independent model of the deal, for checking golden replays by hand.

Usage: deal_model.py SEED [SKIP]   (SKIP: random values used before the deal)
Prints the order in which cards leave the deck: P1 D1 P2 D2 ... P5 D5, then
the next fifteen cards in the order later draws would take them (the player's
replacements first, then the dealer's), each with the count of random values
used so far. The next round starts after the cards really dealt, plus one
value for the result banner and one for each letter of a message.
"""
import sys

RANKS = ["", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
SUITS = ["", "clubs", "spades", "hearts", "diamonds"]


class lcg:
    def __init__(self, seed):
        self.state = seed & 0xFFFF

    def next(self):
        self.state = (self.state * 22695477 + 1) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF


def card(n):
    suit = (n - 1) // 13 + 1
    value = n % 13 or 13
    return RANKS[value] + " of " + SUITS[suit]


def main():
    seed = int(sys.argv[1])
    skip = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    r = lcg(seed)
    for _ in range(skip):
        r.next()
    deck = list(range(53))
    names = [f"P{i}" if k == 0 else f"D{i}" for i in range(1, 6) for k in (0, 1)]
    names += [f"draw{i}" for i in range(1, 16)]
    used = 0
    for name in names:
        while True:
            v = r.next()
            used += 1
            k = v * 52 // 32768 + 1
            if deck[k]:
                print(f"{name:7} {card(deck[k]):18} (random values used so far: {used})")
                deck[k] = 0
                break


if __name__ == "__main__":
    try:
        main()
    except BrokenPipeError:
        pass
