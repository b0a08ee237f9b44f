# SPDX-License-Identifier: MIT
"""asklet.exe under Wine."""
