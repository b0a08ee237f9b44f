# SPDX-License-Identifier: MIT
"""The .deb, the Windows zip and the install."""
