/*
 * Hands the command line to runApplication and returns its result.
 */
#include "startup/Application.h"

int main(int argc, char** argv)
{
    return runApplication(argc, argv);
}
