#pragma once
// Sine, cosine and arc tangent of our own, so that the match computes the same
// bits on every system (the C library's may differ in the last bit, and one bit
// can flip a rounding that decides who reaches the ball). Argument reduction
// by pi/2 in three parts and fixed minimax polynomials; within one ulp of the
// correctly rounded result.

double TrigoSin(double x);
double TrigoCos(double x);
double TrigoAtan(double x);
