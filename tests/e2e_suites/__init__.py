# SPDX-License-Identifier: MIT
"""The end-to-end suites: the real program driven on a terminal, on X, on
Wayland, under Wine, from its manual page and from its packages. Run from
the tree's root with the tests folder on the path, e.g.

    PYTHONPATH=tests ASKLET=build/asklet python3 -m e2e_suites.posix.terminal_test -v
"""
