// A file the width check must refuse: a long in a comment is fine,
// "a long in a string" too, but not the two below.
long frames = 0;
constexpr long double kPlanted = 0.001L;
