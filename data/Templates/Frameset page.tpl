<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Frameset//EN" "http://www.w3.org/TR/html4/frameset.dtd">
<HTML>
<HEAD>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=utf-8">
<TITLE>Untitled frameset</TITLE>
</HEAD>
<FRAMESET COLS="25%,75%">
  <FRAME SRC="menu.htm" NAME="menu">
  <FRAME SRC="main.htm" NAME="main">
  <NOFRAMES>
  <BODY>
  <P>This page uses frames. Start at <A HREF="main.htm">the main page</A>.</P>
  </BODY>
  </NOFRAMES>
</FRAMESET>
</HTML>
