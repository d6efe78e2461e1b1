// A file the maths check must refuse: sin( in a comment and "cos(x)" in a
// string are fine, and so are the exact ones, but not the two below.
double Planted(double x) { return std::sqrt(std::abs(x)) + std::floor(x) + std::sin(x); }
float PlantedToo(float x) { return powf(x, 2.0f); }
