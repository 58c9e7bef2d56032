package org.quillora.game;

import java.util.Random;

/**
 * The grown-ups' question asked before anything takes the player out of the game (rating page,
 * sharing, more games), as stores expect of apps for children. Three digits are spelled out as words
 * and have to be typed as numbers: a child who cannot read them yet cannot type them, and a guess is
 * right once in a thousand tries. The desktop program asks the same question (desktop/parental_gate.cpp).
 * Plain Java, so that it is tested on a PC against a real JVM.
 */
final class ParentalGate {
    private static final String[] WORDS = {
        "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

    final String question;
    final String answer;

    /** The question for a number from 0 to 999, its three digits leading zeros included. */
    ParentalGate(int number) {
        int n = Math.floorMod(number, 1000);
        answer = String.format("%03d", n);
        question = "For grown-ups: to go on, enter the numbers " + WORDS[answer.charAt(0) - '0'] + ", "
                + WORDS[answer.charAt(1) - '0'] + ", " + WORDS[answer.charAt(2) - '0'] + ".";
    }

    static ParentalGate random(Random random) {
        return new ParentalGate(random.nextInt(1000));
    }

    /** Only the three digits, in order; spaces around them are forgiven. */
    boolean accepts(String typed) {
        return typed != null && typed.trim().equals(answer);
    }
}
