// Tarn starts the Corvane console. The log-in window and the page tabs come later;
// for now the program only proves that it links against Vantry and starts.
int main()
{
    return 0;
}
