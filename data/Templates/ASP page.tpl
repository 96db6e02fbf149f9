<%@ Language="VBScript" %>
<% Option Explicit %>
<%
Dim pageTitle
pageTitle = "Untitled page"
%>
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title><%= pageTitle %></title>
</head>
<body>

<h1><%= pageTitle %></h1>

<p>Today is <%= Date() %>.</p>

</body>
</html>
