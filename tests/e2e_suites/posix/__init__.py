"""The POSIX program in a terminal, on X and on Wayland."""
