# SPDX-License-Identifier: MIT
"""The POSIX program in a terminal, on X and on Wayland."""
