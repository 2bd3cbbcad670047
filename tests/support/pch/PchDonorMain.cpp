// Builds the shared precompiled header of one kind of test program; the
// program itself does nothing.
int main()
{
    return 0;
}
